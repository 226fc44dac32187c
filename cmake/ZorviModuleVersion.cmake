# zorvi_module_version(TARGET [VERSION major minor] [MODULE_TYPE text])
#
# Gives a driver module the version record that the loader checks before it accepts the module: on Windows a version
# resource, elsewhere a ZORVI_MODULE_VERSION record from <zorvi/core/loader.h>. The version defaults to the one that
# this copy of the library accepts as current. MODULE_TYPE is hexadecimal text; a top bit set in it keeps the module
# loaded for good.
include_guard(GLOBAL)

# The product version that drivers' modules declare; the file version is the library's own.
set(ZORVI_PRODUCT_VERSION_MAJOR 10)
set(ZORVI_PRODUCT_VERSION_MINOR 1)

function(zorvi_module_version target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "MODULE_TYPE" "VERSION")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zorvi_module_version: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(major ${ZORVI_PRODUCT_VERSION_MAJOR})
    set(minor ${ZORVI_PRODUCT_VERSION_MINOR})
    if(DEFINED arg_VERSION)
        list(LENGTH arg_VERSION count)
        if(NOT count EQUAL 2)
            message(FATAL_ERROR "zorvi_module_version: VERSION takes a major and a minor number")
        endif()
        list(GET arg_VERSION 0 major)
        list(GET arg_VERSION 1 minor)
    endif()
    foreach(number IN ITEMS ${major} ${minor})
        if(NOT number MATCHES "^[0-9]+$" OR number GREATER 65535)
            message(FATAL_ERROR "zorvi_module_version: ${number} is not a version number from 0 to 65535")
        endif()
    endforeach()
    # The text goes into a generated source or resource: hexadecimal digits only, and room for its end in the record.
    set(module_type "${arg_MODULE_TYPE}")
    if(NOT module_type MATCHES "^[0-9A-Fa-f]*$")
        message(FATAL_ERROR "zorvi_module_version: MODULE_TYPE \"${module_type}\" is not hexadecimal text")
    endif()
    string(LENGTH "${module_type}" length)
    if(length GREATER 15)
        message(FATAL_ERROR "zorvi_module_version: MODULE_TYPE has more than 15 digits")
    endif()

    set(folder ${CMAKE_CURRENT_BINARY_DIR}/zorvi_module_version)
    if(WIN32)
        set(module_type_line "")
        if(module_type)
            set(module_type_line "            VALUE \"ModuleType\", \"${module_type}\\0\"")
        endif()
        set(output ${folder}/${target}.rc)
        file(CONFIGURE OUTPUT ${output} @ONLY CONTENT [[#include <winver.h>

VS_VERSION_INFO VERSIONINFO
FILEVERSION 1,0,0,0
PRODUCTVERSION @major@,@minor@,0,0
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_DLL
FILESUBTYPE VFT2_UNKNOWN
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904b0"
        BEGIN
            VALUE "FileDescription", "@target@\0"
            VALUE "ProductVersion", "@major@.@minor@\0"
@module_type_line@
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1200
    END
END
]])
    else()
        set(output ${folder}/${target}.cpp)
        file(CONFIGURE OUTPUT ${output} @ONLY CONTENT [[// The version record of @target@, read by the loader from the file.
#include <zorvi/core/loader.h>

ZORVI_MODULE_VERSION(@major@, @minor@, "@module_type@");
]])
        # The record needs the library's headers, whatever the module links.
        set_source_files_properties(${output} PROPERTIES INCLUDE_DIRECTORIES
                                    "$<TARGET_PROPERTY:Zorvi::zorvi,INTERFACE_INCLUDE_DIRECTORIES>")
    endif()
    target_sources(${target} PRIVATE ${output})
endfunction()
