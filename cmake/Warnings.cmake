# Warnings for every target. Parameters keep the names their interfaces give them even where a
# body does not use them, hence -Wno-unused-parameter. -Wshadow is left out: fields and their
# accessors share names (Value, Name, ...) throughout the model, so it flags given names.
option(MRL_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wsuggest-override -Wimplicit-fallthrough
                    -Werror=return-type)
if(MRL_WERROR)
  add_compile_options(-Werror)
endif()
