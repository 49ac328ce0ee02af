# What is shipped for any Linux: vimbra-VERSION-linux-x86_64.tar.gz (or its arm64 twin, -linux-aarch64), one
# folder vimbra-VERSION/ with the game, its desktop entry and icons, install.sh, the two licences and a README.txt.
set(folder ${VIMBRA_DOWNLOAD_FOLDER})
set(stage ${PROJECT_BINARY_DIR}/tarball)
set(top ${stage}/${folder})
set(start [[Start ./vimbra from this folder, wherever it is unpacked: it needs nothing installed
beyond glibc 2.31 or later and Xlib, which every desktop Linux since 2020 has, and
runs on X11 and Wayland desktops, with the keyboard or a game controller.

Under Wayland it opens a sharp window of its own on the compositor wherever
the compositor draws window frames (KDE, sway, labwc) or libdecor has a plugin
that draws a title bar (GNOME, weston: install libdecor's cairo plugin, on
Debian and Ubuntu libdecor-0-plugin-1-cairo), and runs through Xwayland
otherwise. SDL_VIDEODRIVER=x11 or =wayland still decides when it is set.

To have it in the desktop's menu, run ./install.sh: it copies the game to
~/.local/bin and its menu entry and icons under ~/.local/share, for you alone,
without root. ./install.sh --uninstall removes exactly those files again.]])
vimbra_stage_readme(${top} "${VIMBRA_TARBALL_PLATFORM}" "${start}")
configure_file(data/${VIMBRA_APP_ID}.desktop ${top}/vimbra.desktop COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/install.sh.in ${top}/install.sh @ONLY
               FILE_PERMISSIONS ${VIMBRA_EXECUTABLE_PERMISSIONS})
# Every file dated to the release's time, owned by nobody in particular, with its modes as umask 022 makes them,
# in one order: equal sources give equal tarballs.
set(VIMBRA_TARBALL ${PROJECT_BINARY_DIR}/${VIMBRA_DOWNLOAD_LINUX})
add_custom_command(
  OUTPUT ${VIMBRA_TARBALL}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${top}/icons
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VIMBRA_ICON_DIR} ${top}/icons/hicolor
  COMMAND ${CMAKE_STRIP} -o ${top}/vimbra $<TARGET_FILE:vimbra>
  COMMAND tar --sort=name --owner=0 --group=0 --numeric-owner --mode=u+rw,go=rX --mtime=@${VIMBRA_ARCHIVE_TIME}
          -C ${stage} -cf ${stage}/${folder}.tar ${folder}
  COMMAND gzip -9nf ${stage}/${folder}.tar
  COMMAND ${CMAKE_COMMAND} -E rename ${stage}/${folder}.tar.gz ${VIMBRA_TARBALL}
  DEPENDS vimbra vimbra_icons ${top}/README.txt ${top}/LICENSE.txt ${top}/LICENSE.font.txt ${top}/vimbra.desktop
          ${top}/install.sh ${VIMBRA_ARCHIVE_TIME_FILE}
  COMMENT "Packing ${VIMBRA_TARBALL}")
add_custom_target(vimbra_tarball ALL DEPENDS ${VIMBRA_TARBALL})

# The stand-ins for newer glibc (src/shell/glibc_floor.cpp) in a program built as the game is, run in the Debian 11
# root it was built against, with that root's loader, glibc 2.31 and libraries alone (under qemu for arm64): the
# tarball is packed only once they have worked there.
add_executable(vimbra_glibc_floor_check tests/glibc_floor_check.cpp)
target_link_libraries(vimbra_glibc_floor_check PRIVATE vimbra_glibc_floor vimbra_options)
set(checked ${PROJECT_BINARY_DIR}/glibc-floor-checked)
add_custom_command(OUTPUT ${checked}
                   COMMAND ${VIMBRA_RUN} $<TARGET_FILE:vimbra_glibc_floor_check>
                   COMMAND ${CMAKE_COMMAND} -E touch ${checked}
                   DEPENDS vimbra_glibc_floor_check
                   COMMENT "Running the glibc stand-ins in the Debian 11 root")
add_custom_target(vimbra_glibc_floor_checked DEPENDS ${checked})
add_dependencies(vimbra_tarball vimbra_glibc_floor_checked)
