# programa(<nombre> <fuentes>...): one deliverable, linked with the console layer. When
# tests/casos/<nombre>.py exists its transcript cases are registered as tests of this build.
# Every program also gets the lost-output test (every build) and the hostile-input test (the
# sanitizer build), fed from the same table when there is one.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TRANSCRIPCION "${PROJECT_SOURCE_DIR}/tests/transcripcion.py")
set(HOSTIL "${PROJECT_SOURCE_DIR}/tests/hostil.py")
set(SALIDA_PERDIDA "${PROJECT_SOURCE_DIR}/tests/salida_perdida.py")
if(CMAKE_CROSSCOMPILING)
    set(SISTEMA windows)
else()
    set(SISTEMA linux)
endif()

function(programa nombre)
    ejecutable_instalado(${nombre} ${ARGN})
    registrar_transcripciones(${nombre} ${nombre})
    registrar_robustez(${nombre} ${nombre})
endfunction()

# herramienta(<nombre> <fuentes>...): a companion tool, installed with the programs. It talks on
# standard error by design, so the dialogue programs' tests do not fit it; it brings its own.
function(herramienta nombre)
    ejecutable_instalado(${nombre} ${ARGN})
endfunction()

# Every installed executable is listed in the global property EJECUTABLES.
function(ejecutable_instalado nombre)
    add_executable(${nombre} ${ARGN})
    target_link_libraries(${nombre} PRIVATE consola)
    target_link_options(${nombre} PRIVATE ${ENLACE_PROGRAMA})
    install(TARGETS ${nombre} RUNTIME DESTINATION bin)
    set_property(GLOBAL APPEND PROPERTY EJECUTABLES ${nombre})
endfunction()

# registrar_transcripciones(<objetivo> <tabla>): one test per case of tests/casos/<tabla>.py,
# named <sistema>/<carpeta>/<objetivo>/<caso>.
function(registrar_transcripciones objetivo tabla)
    set(archivo "${PROJECT_SOURCE_DIR}/tests/casos/${tabla}.py")
    if(NOT EXISTS "${archivo}")
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${archivo}" "${TRANSCRIPCION}")
    execute_process(COMMAND ${Python3_EXECUTABLE} "${TRANSCRIPCION}" --listar --sistema ${SISTEMA}
                            "${archivo}"
                    OUTPUT_VARIABLE casos COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" casos "${casos}")
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME carpeta)
    foreach(caso IN LISTS casos)
        if(caso STREQUAL "")
            continue()
        endif()
        set(prueba ${SISTEMA}/${carpeta}/${objetivo}/${caso})
        add_test(NAME ${prueba}
                 COMMAND ${Python3_EXECUTABLE} "${TRANSCRIPCION}" --sistema ${SISTEMA}
                         --emulador "${CMAKE_CROSSCOMPILING_EMULATOR}"
                         "${archivo}" ${caso} $<TARGET_FILE:${objetivo}>)
        if(CMAKE_CROSSCOMPILING)
            set_tests_properties(${prueba} PROPERTIES FIXTURES_REQUIRED wine)
        endif()
    endforeach()
endfunction()

# registrar_robustez(<objetivo> <tabla>): <sistema>/salida_perdida/<objetivo> and, with the
# sanitizers, linux/hostil/<objetivo>.
function(registrar_robustez objetivo tabla)
    set(archivo "${PROJECT_SOURCE_DIR}/tests/casos/${tabla}.py")
    set(prueba ${SISTEMA}/salida_perdida/${objetivo})
    add_test(NAME ${prueba}
             COMMAND ${Python3_EXECUTABLE} "${SALIDA_PERDIDA}"
                     --emulador "${CMAKE_CROSSCOMPILING_EMULATOR}" $<TARGET_FILE:${objetivo}>
                     "${archivo}")
    if(CMAKE_CROSSCOMPILING)
        set_tests_properties(${prueba} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
    if(SANEADO)
        add_test(NAME ${SISTEMA}/hostil/${objetivo}
                 COMMAND ${Python3_EXECUTABLE} "${HOSTIL}" $<TARGET_FILE:${objetivo}> "${archivo}")
        # Thousands of runs under the sanitizers: minutes on a loaded two-core machine.
        set_tests_properties(${SISTEMA}/hostil/${objetivo} PROPERTIES TIMEOUT 1200)
    endif()
endfunction()
