# Cross-build for Windows x64 with MinGW-w64 (win32 threads) against the Universal C Runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# The compiler's default runtime is the old msvcrt.dll; a specs file with -lucrt in its place links
# the Universal C Runtime instead. Each configure (try_compile included) writes its own copy.
set(_specs "${CMAKE_BINARY_DIR}/ucrt.specs")
if(NOT EXISTS "${_specs}")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpspecs OUTPUT_VARIABLE _texto
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "-lmsvcrt" "-lucrt" _texto "${_texto}")
    file(WRITE "${_specs}" "${_texto}")
endif()
set(CMAKE_CXX_FLAGS_INIT "-specs=${_specs} -D_UCRT")
set(CMAKE_C_FLAGS_INIT "-specs=${_specs} -D_UCRT")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-specs=${_specs} -static")
