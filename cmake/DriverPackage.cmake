# Driver package folders made at build time by drvpackage (tools/driver_package), for tests that install,
# read or publish a package.

# add_driver_package(<target> OUTPUT <folder> LAYOUT x86|x64|multi MODELS <model name>...
#                    [VERSION <a.b.c.d>] [DEFINITION <file>] [STAND_INS] [OPTIONS <drvpackage option>...])
# Makes <folder> with oemsetup.inf, its catalogs and the driver's files when <target> is built. VERSION is
# stamped into the package's jivfykid.dll and written into DriverVer (default: the built one's). DEFINITION is
# the data file (default: the settings tests' colour model). STAND_INS writes stand-ins of the driver's files
# but jivfykid.dll instead of building and copying them. OPTIONS pass on further options, such as those that
# make broken packages (--class Net, --no-provider, --no-amd64-catalog, --no-oem-urls, --no-lptenum,
# --unlisted-file <name>, --missing-file <name>; see tools/driver_package/main.cpp).
function(add_driver_package target)
  cmake_parse_arguments(ARG "STAND_INS" "OUTPUT;LAYOUT;VERSION;DEFINITION" "MODELS;OPTIONS" ${ARGN})
  if(NOT ARG_OUTPUT OR NOT ARG_LAYOUT OR NOT ARG_MODELS)
    message(FATAL_ERROR "add_driver_package(${target}): OUTPUT, LAYOUT and MODELS are needed")
  endif()
  set(depends drvpackage jivfykid)
  if(ARG_DEFINITION)
    set(definition ${ARG_DEFINITION})
    list(APPEND depends ${definition})
  else()
    set(definition ${CMAKE_BINARY_DIR}/tests/definition_fixtures/colour_model.def)
    list(APPEND depends definition_fixtures)
  endif()
  set(options --output ${ARG_OUTPUT} --deliverables ${WINPLAT_OUTPUT_DIR} --definition ${definition}
              --template ${CMAKE_SOURCE_DIR}/tools/driver_package/oemsetup.inf.in --layout ${ARG_LAYOUT})
  foreach(model ${ARG_MODELS})
    list(APPEND options --model ${model})
  endforeach()
  if(ARG_VERSION)
    list(APPEND options --version ${ARG_VERSION})
  endif()
  if(ARG_STAND_INS)
    list(APPEND options --stand-ins)
  else()
    list(APPEND depends jivfyk jivfykpui jivfykmui jivfyksui jivfykxml jivfykcom jivfyknet jivfykkmi jivfykulvo
                        jivfykux1v6 languages)
  endif()
  list(APPEND options ${ARG_OPTIONS})
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}/oemsetup.inf
    COMMAND drvpackage ${options}
    DEPENDS ${depends} ${CMAKE_SOURCE_DIR}/tools/driver_package/oemsetup.inf.in
    COMMENT "Making the driver package ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${ARG_OUTPUT}/oemsetup.inf)
endfunction()
