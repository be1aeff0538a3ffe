# The fuzz build: clang's libFuzzer with AddressSanitizer and UBSan. Every
# library the fuzz targets link is compiled with the same instrumentation, so
# a fault inside them is caught where it happens; an undefined-behaviour
# report stops the run like a crash does.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "MORVO_FUZZ needs clang (configure with CMAKE_CXX_COMPILER=clang++)")
endif()

set(MORVO_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${MORVO_SANITIZERS})
add_link_options(${MORVO_SANITIZERS})
# Lets ccache reuse the kernel's precompiled header built by clang.
add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
