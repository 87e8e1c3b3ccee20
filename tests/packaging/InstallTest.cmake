# Installs a build tree into a scratch prefix outside the source tree, checks the layout desktops and
# the game rely on, and starts the installed program. Run as
#   cmake -DBUILD_DIR=<build tree> -DSOURCE_DIR=<source tree> -P InstallTest.cmake
# The scratch prefix is removed when every check passes and kept (and named) when one fails.
cmake_minimum_required(VERSION 3.25)
if(NOT BUILD_DIR OR NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P InstallTest.cmake")
endif()

set(app_id org.quiboabc.QuiboABC)
set(icon_sizes 16 24 32 48 64 128 256 512)

# Outside the source tree, so a program that looked for its data upwards from its own folder could not
# stumble on the source tree's assets and pass by luck.
set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 10 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 tag)
set(prefix "${tmp}/quibo-install-test-${tag}")
cmake_path(IS_PREFIX SOURCE_DIR "${prefix}" NORMALIZE inside)
if(inside)
  message(FATAL_ERROR "the scratch prefix ${prefix} is inside the source tree; set TMPDIR elsewhere")
endif()

set(failures "")
macro(fail what)
  list(APPEND failures "${what}")
endmacro()

unset(ENV{DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(data "${prefix}/share/quibo-abc")
foreach(f bin/quibo-abc share/quibo-abc/Scenes/build.json share/quibo-abc/CREDITS.md
          share/quibo-abc/Icons/quibo-abc-128.png share/quibo-abc/Resources/Config/General_Game_Config.json
          share/applications/${app_id}.desktop share/metainfo/${app_id}.metainfo.xml
          share/icons/hicolor/scalable/apps/${app_id}.svg share/man/man6/quibo-abc.6
          share/doc/quibo-abc/LICENSE share/doc/quibo-abc/README.md)
  if(NOT EXISTS "${prefix}/${f}")
    fail("missing ${f}")
  endif()
endforeach()

# The developer scenes stay behind, and every scene the build lists is shipped.
if(EXISTS "${data}/Scenes/Dev")
  fail("the developer scenes (Scenes/Dev) were installed")
endif()
if(EXISTS "${data}/Scenes/build.json")
  file(READ "${data}/Scenes/build.json" build)
  string(JSON count ERROR_VARIABLE json_error LENGTH "${build}" scenes)
  if(json_error)
    fail("Scenes/build.json has no scene list: ${json_error}")
  else()
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON scene GET "${build}" scenes ${i})
      if(NOT EXISTS "${data}/Scenes/${scene}.scene.json")
        fail("build.json lists ${scene}, which is not installed")
      endif()
    endforeach()
  endif()
endif()

# Each hicolor picture is as big as the folder it sits in says (the width and height in the PNG header).
foreach(n ${icon_sizes})
  set(icon "${prefix}/share/icons/hicolor/${n}x${n}/apps/${app_id}.png")
  if(NOT EXISTS "${icon}")
    fail("missing hicolor ${n}x${n} icon")
    continue()
  endif()
  file(READ "${icon}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 magic)
  string(SUBSTRING "${head}" 32 8 w_hex)
  string(SUBSTRING "${head}" 40 8 h_hex)
  math(EXPR w "0x${w_hex}")
  math(EXPR h "0x${h_hex}")
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL n OR NOT h EQUAL n)
    fail("the ${n}x${n} icon is not a ${n}x${n} PNG (${w}x${h})")
  endif()
endforeach()

# The desktop entry starts the installed program by its full path (a scratch prefix's bin/ is on no
# PATH) and shows the installed icon; the metainfo launches that entry.
set(desktop "${prefix}/share/applications/${app_id}.desktop")
if(EXISTS "${desktop}")
  file(STRINGS "${desktop}" exec REGEX "^Exec=")
  file(STRINGS "${desktop}" icon REGEX "^Icon=")
  string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec}")
  string(REGEX REPLACE "^Icon=" "" icon "${icon}")
  if(NOT exec STREQUAL "${prefix}/bin/quibo-abc")
    fail("the desktop entry runs '${exec}', not ${prefix}/bin/quibo-abc")
  endif()
  if(NOT EXISTS "${prefix}/share/icons/hicolor/scalable/apps/${icon}.svg")
    fail("the desktop entry's icon '${icon}' is not installed")
  endif()
endif()
set(metainfo "${prefix}/share/metainfo/${app_id}.metainfo.xml")
if(EXISTS "${metainfo}")
  file(READ "${metainfo}" meta)
  if(NOT meta MATCHES "<launchable type=\"desktop-id\">${app_id}.desktop</launchable>")
    fail("the metainfo does not launch ${app_id}.desktop")
  endif()
endif()

# AppStream's own check of the installed tree: the metainfo, and the desktop entry it launches.
find_program(appstreamcli appstreamcli)
if(NOT appstreamcli)
  fail("appstreamcli is missing: run scripts/setup --test")
else()
  execute_process(COMMAND ${appstreamcli} validate-tree --no-net --strict "${prefix}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("appstreamcli validate-tree failed (${rc}):\n${out}${err}")
  endif()
endif()

# The installed program starts and draws a frame from the installed data.
execute_process(COMMAND "${prefix}/bin/quibo-abc" --headless --frames 1 --data "${data}" --prefs "${prefix}/prefs"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  fail("the installed program with --data exited with ${rc}:\n${out}${err}")
endif()

# Without --data it must find share/quibo-abc from its own bin/ folder. A scene that exists only in the
# installed data (as a developer scene, the one kind --scene may name outside the build) proves it did
# not use the source tree's assets instead.
if(EXISTS "${data}/Scenes/QuiboABC_Logo.scene.json")
  file(MAKE_DIRECTORY "${data}/Scenes/Dev")
  file(COPY_FILE "${data}/Scenes/QuiboABC_Logo.scene.json" "${data}/Scenes/Dev/InstalledOnly.scene.json")
  execute_process(COMMAND "${prefix}/bin/quibo-abc" --headless --frames 1 --scene InstalledOnly
                          --prefs "${prefix}/prefs"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    fail("the installed program without --data did not start from its own data (exit ${rc}):\n${out}${err}")
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "install into ${prefix}:\n  ${text}\n(the prefix is kept for a look)")
endif()
file(REMOVE_RECURSE "${prefix}")
message(STATUS "installed into a scratch prefix, checked and removed it")
