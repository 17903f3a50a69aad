# programa(<nombre> <fuentes>...): one deliverable, linked with the console layer. When
# tests/casos/<nombre>.py exists its transcript cases are registered as tests of this build.
# Every program also gets the lost-output test (every build) and the hostile-input test (the
# sanitizer build), fed from the same table when there is one. Without BUILD_TESTING, no test
# and no Python.

# Python exports the case tables for comprobar, and runs the tests.
requisito(python3 find_package Python3 COMPONENTS Interpreter)

# Where the build puts comprobar's data files: as installed, share/ beside the programs' folder.
set(CARPETA_CASOS "${PROJECT_BINARY_DIR}/share/consolas-es/casos")
# Given to the tests from here alone (the Python runners read them through tests/ejecucion.py).
# What keeps Wine quiet: no debug output, no offer to install Mono or Gecko in a new prefix, and
# no debugger started for a program that crashes, as a Windows machine has none. comprobar stops
# Wine's winedbg as it appears, but on a loaded machine it may attach first, and the program
# then ends with 0xC0000354 instead of its exception's code: no test may depend on that race.
set(ENTORNO_WINE "WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml,winedbg.exe=")
# The Wine prefix of this build's tests, made by windows/preparar_wine: never the user's own
# ~/.wine, which they change and where a Wine program the user left open stalls them.
set(PREFIJO_WINE "WINEPREFIX=${PROJECT_BINARY_DIR}/wine")
# The seconds every run of a program gets. A run takes a fraction of a second; the slowest
# honest ones (a 10 MB input or a full-strength hash under the sanitizers, Wine starting, on a
# two-core machine running the whole suite) take about ten. The runners report a run that ends
# later with its time, and stop one still going at three times this, as hung.
set(PLAZO 60)
set(HOSTIL "${PROJECT_SOURCE_DIR}/tests/hostil.py")
set(SALIDA_PERDIDA "${PROJECT_SOURCE_DIR}/tests/salida_perdida.py")

function(programa nombre)
    ejecutable_instalado(${nombre} ${ARGN})
    set(con_casos FALSE)
    if(EXISTS "${PROJECT_SOURCE_DIR}/tests/casos/${nombre}.py")
        set(con_casos TRUE)
        set_property(GLOBAL APPEND PROPERTY PROGRAMAS_CON_CASOS ${nombre})
    endif()
    if(BUILD_TESTING)
        if(con_casos)
            registrar_transcripciones(${nombre})
        endif()
        registrar_robustez(${nombre})
    endif()
endfunction()

# herramienta(<nombre> <fuentes>...): a companion tool, installed with the programs (the .deb puts
# it on PATH) and listed in the global property HERRAMIENTAS. It talks on standard error by
# design, so the dialogue programs' tests do not fit it; it brings its own.
function(herramienta nombre)
    ejecutable_instalado(${nombre} ${ARGN})
    # For --version.
    target_compile_definitions(${nombre} PRIVATE VERSION_DE_CONSOLAS="${PROJECT_VERSION}")
    set_property(GLOBAL APPEND PROPERTY HERRAMIENTAS ${nombre})
endfunction()

# Every installed executable is listed in the global property EJECUTABLES.
function(ejecutable_instalado nombre)
    add_executable(${nombre} ${ARGN})
    target_link_libraries(${nombre} PRIVATE consola)
    target_link_options(${nombre} PRIVATE ${ENLACE_PROGRAMA})
    install(TARGETS ${nombre} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_property(GLOBAL APPEND PROPERTY EJECUTABLES ${nombre})
endfunction()

# guion_python(<nombre> <guion> <argumentos>...): a test run by one of the Python runners, given
# PLAZO and, for the Windows build, ENTORNO_WINE (blank-separated) and WINEPREFIX in its
# environment, and under Wine run only once the Wine prefix is ready.
function(guion_python nombre guion)
    add_test(NAME ${nombre} COMMAND ${Python3_EXECUTABLE} "${guion}" ${ARGN})
    set(entorno PLAZO=${PLAZO})
    if(CMAKE_CROSSCOMPILING)
        list(JOIN ENTORNO_WINE " " wine)
        list(APPEND entorno "ENTORNO_WINE=${wine}" "${PREFIJO_WINE}")
        set_tests_properties(${nombre} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
    set_tests_properties(${nombre} PROPERTIES ENVIRONMENT "${entorno}")
endfunction()

# prueba_python(<nombre> <guion> <argumentos>...): the same, its runner told how this build's
# programs run (--emulador: Wine for Windows, else nothing).
function(prueba_python nombre guion)
    guion_python(${nombre} "${guion}" "--emulador=${CMAKE_CROSSCOMPILING_EMULATOR}" ${ARGN})
endfunction()

# registrar_transcripciones(<programa>): the program's table, every case of it, run through
# comprobar as a learner runs it, our own choices counted too: <sistema>/<carpeta>/<programa>.
function(registrar_transcripciones objetivo)
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME carpeta)
    set(nombre ${SISTEMA}/${carpeta}/${objetivo})
    # The limit per case is the test runners' own: a loaded two-core machine, the sanitizers.
    add_test(NAME ${nombre}
             COMMAND comprobar --estricto --todo --tiempo ${PLAZO} ${objetivo}
                     $<TARGET_FILE:${objetivo}>)
    if(CMAKE_CROSSCOMPILING)
        set_tests_properties(${nombre} PROPERTIES FIXTURES_REQUIRED wine
                              ENVIRONMENT "${ENTORNO_WINE};${PREFIJO_WINE}")
    endif()
endfunction()

# registrar_robustez(<programa>): <sistema>/salida_perdida/<programa> and, with the sanitizers,
# linux/hostil/<programa>, fed from the program's table when it has one.
function(registrar_robustez objetivo)
    set(archivo "${PROJECT_SOURCE_DIR}/tests/casos/${objetivo}.py")
    prueba_python(${SISTEMA}/salida_perdida/${objetivo} "${SALIDA_PERDIDA}"
                  $<TARGET_FILE:${objetivo}> "${archivo}")
    if(SANEADO)
        guion_python(${SISTEMA}/hostil/${objetivo} "${HOSTIL}" $<TARGET_FILE:${objetivo}>
                     "${archivo}")
        # Thousands of runs under the sanitizers: minutes on a loaded two-core machine.
        set_tests_properties(${SISTEMA}/hostil/${objetivo} PROPERTIES TIMEOUT 1200)
    endif()
endfunction()
