# Precompiled headers (ZYRN_PCH=ON; off by default, the unity builds save more): the Qt, standard
# and GoogleTest headers that most sources of a target include, parsed once per target instead of
# once per source.
#
# zyrn_precompile_headers() gives every target of the project with at least three sources of its
# own the set that fits it: the core set; with the widget headers when it links QtWidgets; with
# GoogleTest when it links it. Call it once every target exists.

set(ZYRN_PCH_CORE
    <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString> <QStringList>
    <algorithm> <array> <functional> <memory> <optional> <stdexcept> <string> <vector>)
set(ZYRN_PCH_WIDGETS
    <QApplication> <QBoxLayout> <QGridLayout> <QLabel> <QLineEdit> <QPushButton> <QWidget>)
set(ZYRN_PCH_TESTS <gtest/gtest.h>)

# The targets of dir and the folders below it.
function(zyrn_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        zyrn_targets_below(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zyrn_precompile_headers)
    zyrn_targets_below(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|MODULE_LIBRARY)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        list(LENGTH sources count)
        if(count LESS 3)
            continue() # a header of its own would cost more than it saves
        endif()
        get_target_property(libs ${target} LINK_LIBRARIES)
        set(headers ${ZYRN_PCH_CORE})
        if("Qt6::Widgets" IN_LIST libs OR "zyrn_kit" IN_LIST libs OR "zyrn_editors" IN_LIST libs
           OR "zyrn_tools" IN_LIST libs OR "zyrn_app" IN_LIST libs)
            list(APPEND headers ${ZYRN_PCH_WIDGETS})
        endif()
        if("GTest::gtest" IN_LIST libs)
            list(APPEND headers ${ZYRN_PCH_TESTS})
        endif()
        target_precompile_headers(${target} PRIVATE ${headers})
    endforeach()
endfunction()
