# The installed desktop entry, written at install time because only then is the prefix known
# (`cmake --install --prefix` changes it after the build). A menu starts the program with the PATH of
# the session, which holds /usr/bin and /usr/local/bin but not ~/.local/bin until the next login on
# Debian, nor any other prefix's bin/: there the entry names the program by its full path.

# The Exec value that starts `program` (an absolute path), quoted as the desktop entry format asks:
# a path with a space or a character the launcher reads as shell syntax goes in double quotes with ",
# `, $ and \ escaped, % is doubled (it starts a field code), and the string escape of the file's values
# doubles each backslash again.
function(quibo_desktop_exec out program)
  if(program MATCHES "[\n\r\t]")
    message(FATAL_ERROR "cannot name ${program} in a desktop entry: the path holds a control character")
  endif()
  set(exec "${program}")
  if(exec MATCHES "[] \"'\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(${out} "${exec}" PARENT_SCOPE)
endfunction()

# Writes `source` (an entry whose Exec= line starts the program by name) to `output`, naming the
# program by its full path under `prefix`/`bindir` unless that folder is /usr/bin or /usr/local/bin.
function(quibo_write_desktop_entry source output prefix bindir program)
  # A relative prefix is installed to below the folder the install runs in, as the other files are.
  get_filename_component(prefix "${prefix}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  if(IS_ABSOLUTE "${bindir}")
    set(dir "${bindir}")
  else()
    set(dir "${prefix}/${bindir}")
  endif()
  cmake_path(NORMAL_PATH dir)
  string(REGEX REPLACE "(.)/+$" "\\1" dir "${dir}")
  if(dir STREQUAL "/usr/bin" OR dir STREQUAL "/usr/local/bin")
    set(exec "${program}")
  else()
    quibo_desktop_exec(exec "${dir}/${program}")
  endif()
  file(READ "${source}" entry)
  string(REGEX MATCHALL "\nExec=[^\n]*" lines "${entry}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1 OR NOT lines MATCHES "^\nExec=${program}( |$)")
    message(FATAL_ERROR "${source} must have one Exec= line, starting ${program}")
  endif()
  # Cut and joined rather than replaced, so that nothing in the path is read as a regex escape.
  string(FIND "${entry}" "\nExec=${program}" at)
  string(LENGTH "\nExec=${program}" skip)
  math(EXPR rest "${at} + ${skip}")
  string(SUBSTRING "${entry}" 0 ${at} head)
  string(SUBSTRING "${entry}" ${rest} -1 tail)
  set(written "${head}\nExec=${exec}${tail}")
  file(WRITE "${output}" "${written}")
endfunction()
