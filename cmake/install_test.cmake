# Installs the build into a fresh prefix and runs the installed programs from
# there, as a user of the installation would, with no library path set:
# keldrun on the example deck and on a deck that stores an X-side databank
# entry (which must leave the install folder as it was: the entry is the
# user's), and keld (when it is built) on the offscreen platform by the one
# start that needs no answer. Checks too that every
# databank of the program folder stands beside the installed program under
# its own name, and that no installed binary carries a run path into the
# build or the source tree, and that the README's table of the installed
# files lists every installed file. The scratch folder lies under $TMPDIR and is
# removed whatever the outcome.
#   cmake -DBUILD=<build folder> -DSOURCE=<source tree> -DPROGRAM_DIR=<program folder>
#         -DDESKTOP=<1 when keld is built> -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

set(tmp "$ENV{TMPDIR}")
if(tmp STREQUAL "")
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 12 tag)
set(scratch "${tmp}/keld-install-test-${tag}")
set(prefix "${scratch}/prefix")
set(bin "${prefix}/bin")
set(windir "${scratch}/windows")
file(MAKE_DIRECTORY "${scratch}/run" "${scratch}/home" "${scratch}/runtime")
# A server library is loaded only from folders that no one else can write.
file(CHMOD "${scratch}" "${scratch}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(failures)
macro(fail text)
  list(APPEND failures "${text}")
endmacro()

# A run of an installed program: no library path, the scratch folder's own
# registry, home and runtime folder.
function(run_installed result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
                          "KELD_WINDIR=${windir}" "HOME=${scratch}/home"
                          "XDG_RUNTIME_DIR=${scratch}/runtime" QT_QPA_PLATFORM=offscreen ${ARGN}
                  WORKING_DIRECTORY "${scratch}/run"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} "${rc}" PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

run_installed(rc out ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}")
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}):\n${out}")
elseif(NOT EXISTS "${windir}/registry.txt")
  fail("the install registered no server in the installing user's registry:\n${out}")
endif()

if(NOT failures)
  # The databanks beside the program.
  file(GLOB banks RELATIVE "${PROGRAM_DIR}" "${PROGRAM_DIR}/*.DAT")
  # A currency table saved by a run of the build's NORVEXCHNG32 is a user's
  # file: none is installed, so that a reinstall never overwrites one.
  list(REMOVE_ITEM banks EXCHANGE.DAT)
  if(EXISTS "${bin}/EXCHANGE.DAT")
    fail("a currency table EXCHANGE.DAT was installed")
  endif()
  if(NOT "KELDDB.DAT" IN_LIST banks)
    fail("the build's program folder holds no KELDDB.DAT")
  endif()
  foreach(bank IN LISTS banks)
    if(NOT EXISTS "${bin}/${bank}")
      fail("${bank} is not installed beside the program")
    else()
      file(SHA256 "${PROGRAM_DIR}/${bank}" built)
      file(SHA256 "${bin}/${bank}" installed)
      if(NOT built STREQUAL installed)
        fail("the installed ${bank} differs from the built one")
      endif()
    endif()
  endforeach()

  # The currency server's bus files: the service starts the installed
  # program, and every interface of its objects is described.
  set(service "${prefix}/share/dbus-1/services/invalid.keld.NORVExchange32.service")
  if(EXISTS "${PROGRAM_DIR}/NORVEXCHNG32")
    if(NOT EXISTS "${service}")
      fail("no bus service file for NORVEXCHNG32 is installed")
    else()
      file(STRINGS "${service}" exec REGEX "^Exec=")
      if(NOT exec STREQUAL "Exec=${bin}/NORVEXCHNG32 -Embedding")
        fail("the installed bus service starts '${exec}', not the installed NORVEXCHNG32")
      endif()
    endif()
    foreach(interface IN ITEMS "" ._clsInteractionManager ._clsDataManager ._clsClientManager2 .Client)
      if(NOT EXISTS "${prefix}/share/dbus-1/interfaces/invalid.keld.NORVExchange32${interface}.xml")
        fail("the interface file of invalid.keld.NORVExchange32${interface} is not installed")
      endif()
    endforeach()
  endif()

  # The XML parser library, which NORVDatabase loads from its own folder on
  # the first XML parse: beside it, with every library it needs found.
  if(NOT EXISTS "${bin}/libkeld_xml.so" OR NOT EXISTS "${bin}/libNORVDatabase.so")
    fail("the XML parser library libkeld_xml.so is not installed beside libNORVDatabase.so")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ldd "${bin}/libkeld_xml.so"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE needed ERROR_VARIABLE needed)
    if(NOT rc EQUAL 0 OR needed MATCHES "not found")
      fail("the installed libkeld_xml.so does not find every library it needs:\n${needed}")
    endif()
  endif()

  # The README's table of the installed files ("These files are installed"):
  # every installed file is in it, and with the whole system built every
  # file it names is installed. A name may hold "*" for any characters.
  file(READ "${SOURCE}/README.md" readme)
  string(FIND "${readme}" "These files are installed" at)
  set(listed)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${readme}" ${at} -1 readme)
    string(REGEX MATCH "\n\n(\\|[^\n]*\n)+" table "${readme}")
    string(REGEX MATCHALL "\n\\| [^|\n]*" cells "${table}")
    foreach(cell IN LISTS cells)
      string(REGEX MATCHALL "`[^`]+`" names "${cell}")
      foreach(name IN LISTS names)
        string(REPLACE "`" "" name "${name}")
        list(APPEND listed "${name}")
      endforeach()
    endforeach()
  endif()
  if(NOT listed)
    fail("the README has no table of the installed files after \"These files are installed\"")
  endif()
  file(GLOB_RECURSE installed_files RELATIVE "${prefix}" "${prefix}/*")
  set(matched_names)
  foreach(file IN LISTS installed_files)
    set(found FALSE)
    foreach(name IN LISTS listed)
      string(REPLACE "." "\\." pattern "${name}")
      string(REPLACE "*" "[^/]*" pattern "${pattern}")
      if(file MATCHES "^${pattern}$")
        set(found TRUE)
        list(APPEND matched_names "${name}")
      endif()
    endforeach()
    if(NOT found)
      fail("${file} is installed, but the README's table of the installed files does not list it")
    endif()
  endforeach()
  if(DESKTOP AND EXISTS "${PROGRAM_DIR}/NORVEXCHNG32" AND EXISTS "${PROGRAM_DIR}/libPtrWatch.so")
    foreach(name IN LISTS listed)
      if(NOT name IN_LIST matched_names)
        fail("the README's table of the installed files lists ${name}, which the install does not copy")
      endif()
    endforeach()
  endif()

  # Run paths: only the program folder itself.
  file(GLOB installed "${bin}/*")
  foreach(file IN LISTS installed)
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
      continue()
    endif()
    execute_process(COMMAND readelf -d "${file}" RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic
                    ERROR_VARIABLE dynamic)
    if(NOT rc EQUAL 0)
      fail("readelf -d ${file} failed:\n${dynamic}")
      continue()
    endif()
    string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*\\[[^]\n]*\\]" paths "${dynamic}")
    foreach(path IN LISTS paths)
      string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" path "${path}")
      if(NOT path STREQUAL "$ORIGIN")
        fail("${file} carries the run path ${path}")
      endif()
    endforeach()
    foreach(tree IN ITEMS "${BUILD}" "${SOURCE}")
      string(FIND "${dynamic}" "${tree}" at)
      if(NOT at EQUAL -1)
        fail("${file} names ${tree} in its dynamic section")
      endif()
    endforeach()
  endforeach()

  # keldrun on the example, from the installed program folder.
  file(COPY "${SOURCE}/examples/aircooler.KDI" DESTINATION "${scratch}/run")
  run_installed(rc out "${bin}/keldrun" "${scratch}/run/aircooler.KDI")
  if(NOT rc EQUAL 0)
    fail("the installed keldrun ended with ${rc} on the example:\n${out}")
  elseif(NOT EXISTS "${scratch}/run/aircooler.KDL" OR NOT EXISTS "${scratch}/run/aircooler.KDF")
    fail("the installed keldrun left no lineprinter output or interface file:\n${out}")
  endif()

  # A deck that stores an X-side databank entry, run by the installed
  # keldrun: the entry goes to the user's copy of the databank in the Windows
  # folder, and the install folder is left as it was.
  function(folder_state folder result)
    file(GLOB_RECURSE files LIST_DIRECTORIES true "${folder}/*")
    set(state)
    foreach(file IN LISTS files)
      if(IS_DIRECTORY "${file}")
        list(APPEND state "${file} (folder)")
      else()
        file(SHA256 "${file}" hash)
        list(APPEND state "${file} ${hash}")
      endif()
    endforeach()
    list(SORT state)
    set(${result} "${state}" PARENT_SCOPE)
  endfunction()
  folder_state("${prefix}" installed_before)
  file(COPY "${SOURCE}/engine/assembly/fuzz/seeds/xside_databank.KDI" DESTINATION "${scratch}/run")
  run_installed(rc out "${bin}/keldrun" "${scratch}/run/xside_databank.KDI")
  folder_state("${prefix}" installed_after)
  if(NOT installed_after STREQUAL installed_before)
    set(changed ${installed_before} ${installed_after})
    list(REMOVE_DUPLICATES changed)
    foreach(line IN LISTS installed_before)
      if(line IN_LIST installed_after)
        list(REMOVE_ITEM changed "${line}")
      endif()
    endforeach()
    list(JOIN changed "\n  " changed)
    fail("the installed keldrun on a deck that stores an X-side databank entry changed the install folder:\n  ${changed}")
  endif()
  set(user_bank "${windir}/XSUSER.DAT")
  if(NOT EXISTS "${user_bank}")
    fail("the installed keldrun stored no X-side databank entry in the user's ${user_bank} (exit code ${rc}):\n${out}")
  else()
    file(READ "${user_bank}" bank)
    if(NOT bank MATCHES "FUZZFIN-B")
      fail("the user's ${user_bank} does not hold the stored entry FUZZFIN-B:\n${bank}")
    endif()
  endif()

  # keld on the offscreen platform, started as by an automation client: it
  # loads every library it needs, says that it serves none and ends.
  if(DESKTOP)
    run_installed(rc out "${bin}/keld" -automation)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "this build serves no automation clients")
      fail("the installed keld did not start (exit code ${rc}):\n${out}")
    endif()
  endif()
endif()

file(REMOVE_RECURSE "${scratch}")
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
