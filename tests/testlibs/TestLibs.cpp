// The test programs' shared library holds the program's static libraries whole (see
// cmake/Mrl.cmake); it has no code of its own.
