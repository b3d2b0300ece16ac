# Warnings for every target. Parameters keep the names their interfaces give them even where a
# body does not use them, hence -Wno-unused-parameter.
option(MRL_WERROR "Treat compiler warnings as errors (the test build)" OFF)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wsuggest-override -Wimplicit-fallthrough
                    -Wshadow -Werror=return-type)
if(MRL_WERROR)
  add_compile_options(-Werror)
endif()
