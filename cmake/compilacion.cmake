# Warnings, link mode and platform selection shared by every target.

add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wformat=2
                    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast$<SEMICOLON>-Wnon-virtual-dtor>)
if(ESTRICTO)
    add_compile_options(-Werror)
endif()

# The system built for: its sources' suffix (*_posix.cpp, *_win32.cpp) and the name its tests
# and transcripts go by.
if(WIN32)
    set(PLATAFORMA win32)
    set(SISTEMA windows)
else()
    set(PLATAFORMA posix)
    set(SISTEMA linux)
endif()

if(SANEADO)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(NOT WIN32)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    # Static binaries start in a fraction of the instructions a dynamic libstdc++ costs.
    # Packed relative relocations make the self-relocation at start-up a fraction of its cost.
    set(ENLACE_PROGRAMA -static-pie -Wl,-z,pack-relative-relocs)
endif()
