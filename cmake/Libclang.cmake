# libclang 14 (Debian's libclang-14-dev), with which Quorvin reads C++ headers; the
# target libclang carries its include folder. CLANG_RESOURCE_DIR is the folder of
# clang's own headers (stddef.h ...), which the parser must be told.

set(LLVM_14_ROOT /usr/lib/llvm-14 CACHE PATH "Where libclang 14 is installed")
find_path(LIBCLANG_INCLUDE_DIR clang-c/Index.h HINTS ${LLVM_14_ROOT}/include NO_DEFAULT_PATH)
find_library(LIBCLANG_LIBRARY NAMES clang-14 clang HINTS ${LLVM_14_ROOT}/lib NO_DEFAULT_PATH)
if(NOT LIBCLANG_INCLUDE_DIR OR NOT LIBCLANG_LIBRARY)
  message(FATAL_ERROR "libclang 14 not found: apt-get install libclang-14-dev (scripts/setup does)")
endif()
file(GLOB CLANG_RESOURCE_DIRS LIST_DIRECTORIES true ${LLVM_14_ROOT}/lib/clang/14*)
list(GET CLANG_RESOURCE_DIRS 0 CLANG_RESOURCE_DIR)

add_library(libclang SHARED IMPORTED)
set_target_properties(libclang PROPERTIES
  IMPORTED_LOCATION ${LIBCLANG_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${LIBCLANG_INCLUDE_DIR})
