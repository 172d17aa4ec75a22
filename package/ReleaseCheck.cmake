# The version is set once, in project(). Four texts show it to users: the
# package's own version, the newest release of the AppStream metainfo, the
# help's About page and the newest entry of its version history; the
# package's changelog names it too. The lists of releases are written by
# hand (each release has its own date and notes), so configuring fails
# here when the newest entry of one of them is not this version.
#
# Sets STAMPWELL_RELEASE_DATE (YYYY-MM-DD) to the newest release's date.

# The first match of `regex` in `file`: its first group.
function(stampwell_newest_release file regex what out_version)
    file(READ "${file}" text)
    # The texts are configured before use: read what the build will make.
    string(CONFIGURE "${text}" text @ONLY)
    if(NOT text MATCHES "${regex}")
        message(FATAL_ERROR "No ${what} found in ${file}")
    endif()
    set(${out_version} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(stampwell_check_release)
    set(version "${PROJECT_VERSION}")
    set(faults "")

    stampwell_newest_release("${PROJECT_SOURCE_DIR}/data/stampwell.metainfo.xml.in"
        "<release version=\"([^\"]+)\"" "release" metainfo)
    stampwell_newest_release("${PROJECT_SOURCE_DIR}/data/stampwell.metainfo.xml.in"
        "<release version=\"[^\"]+\" date=\"([0-9]+-[0-9]+-[0-9]+)\"" "release date" metainfo_date)
    stampwell_newest_release("${PROJECT_SOURCE_DIR}/help/pages/history.html.in"
        "<h2>Version ([^:<]+):" "version heading" history)
    stampwell_newest_release("${PROJECT_SOURCE_DIR}/help/pages/about.html.in"
        "<b>Stampwell ([^<]+)</b>" "version line" about)
    stampwell_newest_release("${PROJECT_SOURCE_DIR}/package/changelog"
        "^stampwell \\(([^)]+)\\)" "entry" changelog)
    # The first trailer line is the newest entry's.
    stampwell_newest_release("${PROJECT_SOURCE_DIR}/package/changelog"
        "\n -- [^\n]*>  [A-Z][a-z][a-z], ([0-9]+ [A-Z][a-z][a-z] [0-9]+) " "trailer" changelog_date)

    foreach(pair IN ITEMS "metainfo;data/stampwell.metainfo.xml.in, its newest <release>"
                          "history;help/pages/history.html.in, its first version heading"
                          "about;help/pages/about.html.in, its version line"
                          "changelog;package/changelog, its newest entry")
        list(GET pair 0 name)
        list(GET pair 1 where)
        if(NOT "${${name}}" STREQUAL version)
            string(APPEND faults "\n  ${where} names ${${name}}")
        endif()
    endforeach()

    # The changelog's date (RFC 5322) is the release's date too.
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(changelog_date MATCHES "^([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+)$")
        set(year "${CMAKE_MATCH_3}")
        list(FIND months "${CMAKE_MATCH_2}" month)
        math(EXPR month "${month} + 1")
        string(REGEX REPLACE "^0" "" day "${CMAKE_MATCH_1}")
        foreach(part IN ITEMS month day)
            if(${part} LESS 10)
                set(${part} "0${${part}}")
            endif()
        endforeach()
        set(changelog_day "${year}-${month}-${day}")
    else()
        set(changelog_day "${changelog_date}")
    endif()
    if(NOT changelog_day STREQUAL metainfo_date)
        string(APPEND faults "\n  package/changelog dates the release ${changelog_day}, "
                             "data/stampwell.metainfo.xml.in ${metainfo_date}")
    endif()

    if(faults)
        message(FATAL_ERROR "The release texts do not agree with the project's version ${version}:${faults}\n"
                            "Add the release to each of them (or fix the version in project()).")
    endif()
    set(STAMPWELL_RELEASE_DATE "${metainfo_date}" PARENT_SCOPE)
endfunction()
