# programa(<nombre> <fuentes>...): one deliverable, linked with the console layer. When
# tests/casos/<nombre>.py exists its transcript cases are registered as tests of this build.
# Every program also gets the lost-output test (every build) and the hostile-input test (the
# sanitizer build), fed from the same table when there is one. Without BUILD_TESTING, no test
# and no Python.

if(BUILD_TESTING)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()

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
    if(BUILD_TESTING)
        registrar_transcripciones(${nombre})
        registrar_robustez(${nombre})
    endif()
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
    install(TARGETS ${nombre} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_property(GLOBAL APPEND PROPERTY EJECUTABLES ${nombre})
endfunction()

# prueba_python(<nombre> <guion> <argumentos>...): a test run by one of the Python runners,
# told how this build's programs run (--emulador: Wine for Windows, else nothing) and, under
# Wine, run only once the Wine prefix is ready.
function(prueba_python nombre guion)
    add_test(NAME ${nombre}
             COMMAND ${Python3_EXECUTABLE} "${guion}" --emulador "${CMAKE_CROSSCOMPILING_EMULATOR}"
                     ${ARGN})
    if(CMAKE_CROSSCOMPILING)
        set_tests_properties(${nombre} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
endfunction()

# registrar_transcripciones(<programa>): one test per case of tests/casos/<programa>.py,
# named <sistema>/<carpeta>/<programa>/<caso>.
function(registrar_transcripciones objetivo)
    set(archivo "${PROJECT_SOURCE_DIR}/tests/casos/${objetivo}.py")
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
        if(NOT caso STREQUAL "")
            prueba_python(${SISTEMA}/${carpeta}/${objetivo}/${caso} "${TRANSCRIPCION}"
                          --sistema ${SISTEMA} "${archivo}" ${caso} $<TARGET_FILE:${objetivo}>)
        endif()
    endforeach()
endfunction()

# registrar_robustez(<programa>): <sistema>/salida_perdida/<programa> and, with the sanitizers,
# linux/hostil/<programa>, fed from the program's table when it has one.
function(registrar_robustez objetivo)
    set(archivo "${PROJECT_SOURCE_DIR}/tests/casos/${objetivo}.py")
    prueba_python(${SISTEMA}/salida_perdida/${objetivo} "${SALIDA_PERDIDA}"
                  $<TARGET_FILE:${objetivo}> "${archivo}")
    if(SANEADO)
        add_test(NAME ${SISTEMA}/hostil/${objetivo}
                 COMMAND ${Python3_EXECUTABLE} "${HOSTIL}" $<TARGET_FILE:${objetivo}> "${archivo}")
        # Thousands of runs under the sanitizers: minutes on a loaded two-core machine.
        set_tests_properties(${SISTEMA}/hostil/${objetivo} PROPERTIES TIMEOUT 1200)
    endif()
endfunction()
