# What `cmake --install` lays out, as a Linux desktop expects it, and the Debian package of it.
include(GNUInstallDirs)

# varnelo-host sits beside varnelo: the host manifests that varnelo writes name it there.
install(TARGETS varnelo varnelo-cli varnelo-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/varnelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/org.example.varnelo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/varnelo.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_BINARY_DIR}/share/varnelo-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/share/varnelo-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME varnelo-cli)

# The browser extension as the browsers take it: varnelo.zip (Chromium, Chrome, Brave), the same
# archive as varnelo.xpi (Firefox), the unpacked folder for "Load unpacked", and, when the
# extension's private key is given, varnelo.crx signed with it (Chromium installs only signed
# packed extensions from its extensions folder). The key stays outside the source tree.
set(VARNELO_EXTENSION_KEY "$ENV{VARNELO_EXTENSION_KEY}" CACHE FILEPATH
  "The extension's private key (PEM) that signs varnelo.crx; empty: no .crx")
set(VARNELO_EXTENSION_ID bgaeakcofccgehpdmphklnkjkdfblgig)
set(VARNELO_EXTENSION_FILES manifest.json background.js varnelo.js popup.html popup.css popup.js)
set(extension_source ${PROJECT_SOURCE_DIR}/extension)
set(extension_out ${PROJECT_BINARY_DIR}/share/extension)
list(TRANSFORM VARNELO_EXTENSION_FILES PREPEND ${extension_source}/ OUTPUT_VARIABLE extension_inputs)
add_custom_command(OUTPUT ${extension_out}/varnelo.zip ${extension_out}/varnelo.xpi
  COMMAND ${CMAKE_COMMAND} -E make_directory ${extension_out}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${extension_out}/varnelo.zip
  COMMAND ${CMAKE_COMMAND} -E tar cf ${extension_out}/varnelo.zip --format=zip ${VARNELO_EXTENSION_FILES}
  COMMAND ${CMAKE_COMMAND} -E copy ${extension_out}/varnelo.zip ${extension_out}/varnelo.xpi
  WORKING_DIRECTORY ${extension_source}
  DEPENDS ${extension_inputs}
  COMMENT "Packing the browser extension")
set(extension_packages ${extension_out}/varnelo.zip ${extension_out}/varnelo.xpi)
if(VARNELO_EXTENSION_KEY AND EXISTS ${VARNELO_EXTENSION_KEY})
  find_program(VARNELO_OPENSSL openssl REQUIRED)
  find_program(VARNELO_PACK_PYTHON3 NAMES python3 HINTS /usr/bin REQUIRED)
  add_custom_command(OUTPUT ${extension_out}/varnelo.crx
    COMMAND ${VARNELO_PACK_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/pack-crx3.py --key ${VARNELO_EXTENSION_KEY}
            --zip ${extension_out}/varnelo.zip --out ${extension_out}/varnelo.crx --expect-id ${VARNELO_EXTENSION_ID}
    DEPENDS ${extension_out}/varnelo.zip ${PROJECT_SOURCE_DIR}/scripts/pack-crx3.py
    COMMENT "Signing the browser extension for Chromium")
  list(APPEND extension_packages ${extension_out}/varnelo.crx)
elseif(VARNELO_EXTENSION_KEY)
  message(WARNING "VARNELO_EXTENSION_KEY names no file: ${VARNELO_EXTENSION_KEY}; no varnelo.crx is built")
endif()
add_custom_target(extension_packages ALL DEPENDS ${extension_packages})

set(VARNELO_EXTENSION_DIR ${CMAKE_INSTALL_DATADIR}/varnelo/extension)
install(FILES ${extension_packages} DESTINATION ${VARNELO_EXTENSION_DIR})
install(FILES ${extension_inputs} DESTINATION ${VARNELO_EXTENSION_DIR}/unpacked)

# Installed under /usr (the Debian package), the browsers of the machine get the extension for
# every user: Firefox ESR reads the enterprise policy /etc/firefox/policies/policies.json
# (ExtensionSettings force-installs the .xpi, which is unsigned, so the policy lets Firefox take
# unsigned add-ons) and Chromium reads /usr/share/chromium/extensions/<id>.json, which must name
# a signed .crx. Elsewhere (/usr/local, a home folder) nothing outside the prefix is written.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${extension_source}/manifest.json)
file(READ ${extension_source}/manifest.json extension_manifest)
string(JSON VARNELO_EXTENSION_VERSION GET "${extension_manifest}" version)
set(VARNELO_EXTENSION_CRX OFF)
if(${extension_out}/varnelo.crx IN_LIST extension_packages)
  set(VARNELO_EXTENSION_CRX ON)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/InstallBrowserPolicies.cmake.in
  ${PROJECT_BINARY_DIR}/InstallBrowserPolicies.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/InstallBrowserPolicies.cmake)

set(CPACK_PACKAGE_NAME varnelo)
set(CPACK_PACKAGE_VENDOR "The Varnelo developers")
set(CPACK_PACKAGE_CONTACT "support@varnelo.example.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Multi-user bookmark manager and form filler")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed with DESTDIR and the prefix /usr, so that the browsers' files under /etc and /usr
# land in the package.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
# The Firefox policy is the machine's configuration: a person's change to it survives an upgrade.
file(WRITE ${PROJECT_BINARY_DIR}/debian/conffiles "/etc/firefox/policies/policies.json\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the libraries' scan cannot find them: the SQLite driver of Qt Sql, and
# xdg-open and xdg-email for the browser and the mail program.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, fonts-noto-color-emoji")
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Several people who share one computer each keep their own password-protected
collection of web bookmarks, open them in the browser, search, import and
export them, and back them up. varnelo-cli does the same from a terminal.")
include(CPack)
