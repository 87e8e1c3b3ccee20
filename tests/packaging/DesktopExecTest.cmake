# The Exec= line of the installed desktop entry for the prefixes people install to: the program by
# name where bin/ is on every session's PATH (/usr, /usr/local), by its full path anywhere else, quoted
# as the desktop entry format asks when the path holds a space or shell syntax. Each prefix installs
# the entry alone (its install component) into a scratch DESTDIR. Run as
#   cmake -DBUILD_DIR=<build tree> -P DesktopExecTest.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=... -P DesktopExecTest.cmake")
endif()

set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 10 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 tag)
set(stage "${tmp}/quibo-desktop-exec-test-${tag}")
set(entry share/applications/org.quiboabc.QuiboABC.desktop)
find_program(validate desktop-file-validate)
if(NOT validate)
  message(FATAL_ERROR "desktop-file-validate is missing: run scripts/setup --test")
endif()

set(failures "")
set(n 0)
# `expected` is the line as written in the file (the value's own escapes included).
function(check prefix expected)
  math(EXPR n "${n} + 1")
  set(n ${n} PARENT_SCOPE)
  set(root "${stage}/${n}")
  set(ENV{DESTDIR} "${root}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component desktop-entry --prefix "${prefix}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(file "${root}${prefix}/${entry}")
  if(NOT rc EQUAL 0 OR NOT EXISTS "${file}")
    set(failures "${failures}\n  ${prefix}: the install failed (${rc}) ${err}" PARENT_SCOPE)
    return()
  endif()
  file(STRINGS "${file}" exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=${expected}")
    set(failures "${failures}\n  ${prefix}: '${exec}', expected 'Exec=${expected}'" PARENT_SCOPE)
  endif()
  execute_process(COMMAND ${validate} "${file}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "error|warning")
    set(failures "${failures}\n  ${prefix}: desktop-file-validate: ${out}${err}" PARENT_SCOPE)
  endif()
endfunction()

check(/usr quibo-abc)
check(/usr/local quibo-abc)
check(/usr/local/ quibo-abc)
check(/home/anna/.local /home/anna/.local/bin/quibo-abc)
check(/opt/quibo-abc /opt/quibo-abc/bin/quibo-abc)
check(/usr/local/games /usr/local/games/bin/quibo-abc)
check([==[/home/anna/My Games]==] [==["/home/anna/My Games/bin/quibo-abc"]==])
# Inside the quotes ", ` and $ take a backslash, which the value's escape doubles; % is doubled. (A
# backslash would too, but CMake cannot install below a prefix that holds one.)
check([==[/opt/a$b"c`d%f]==] [==["/opt/a\\$b\\"c\\`d%%f/bin/quibo-abc"]==])

file(REMOVE_RECURSE "${stage}")
if(failures)
  message(FATAL_ERROR "the installed desktop entry's Exec= line:${failures}")
endif()
message(STATUS "the Exec= line is right for ${n} prefixes")
