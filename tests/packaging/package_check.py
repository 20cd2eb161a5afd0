#!/usr/bin/env python3
"""Checks what a desktop user gets from an install of Dorvexa or its Debian package.

    package_check.py <check> <build dir> <version>

<check> is one of: install, desktop_entry, metainfo, deb. Each check installs
or packages the build afresh into a temporary folder of its own, so the checks
can run side by side. A check whose tools are missing exits 77, which CTest
reports as skipped.
"""

import gzip
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77  # CTest's SKIP_RETURN_CODE for these checks
SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]
APP_ICON = SOURCE_DIR / "resources" / "AppIcon.ico"


class CheckFailed(Exception):
    pass


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def run(*command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        raise CheckFailed(f"{' '.join(map(str, command))} failed ({done.returncode}):\n"
                          f"{done.stdout}{done.stderr}")
    return done.stdout


def install(build_dir, destdir):
    """Installs the build under /usr in destdir and returns the installed files."""
    env = dict(os.environ, DESTDIR=str(destdir))
    run("cmake", "--install", build_dir, "--prefix", "/usr", env=env)
    return {str(p.relative_to(destdir)) for p in destdir.rglob("*") if not p.is_dir()}


def app_id_of(files):
    """The application id, read from the one menu entry that was installed."""
    entries = [f for f in files if f.startswith("usr/share/applications/")]
    expect(len(entries) == 1, f"expected one menu entry, found {entries}")
    return pathlib.PurePath(entries[0]).name.removesuffix(".desktop")


PROGRAMS = ("usr/bin/dorvexa", "usr/bin/dorvexa-cli", "usr/libexec/dorvexa/dorvexa-cli-sound")


def expected_files(app_id):
    return {
        *PROGRAMS,
        "usr/lib/dorvexa/libdorvexa_sound_devices.so",
        f"usr/share/applications/{app_id}.desktop",
        f"usr/share/metainfo/{app_id}.metainfo.xml",
        f"usr/share/icons/hicolor/32x32/apps/{app_id}.png",
        "usr/share/man/man1/dorvexa-cli.1.gz",
        "usr/share/bash-completion/completions/dorvexa-cli",
    }


def desktop_keys(path):
    keys = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            keys[key] = value
    return keys


def check_install(build_dir, version, tmp):
    try:
        from PIL import Image
    except ImportError:
        skip("python3 has no PIL (Debian package python3-pil)")

    files = install(build_dir, tmp)
    app_id = app_id_of(files)
    expect(files == expected_files(app_id),
           f"installed files differ from the expected ones:\n  got {sorted(files)}\n"
           f"  expected {sorted(expected_files(app_id))}")

    for name in PROGRAMS:
        program = tmp / name
        expect(os.access(program, os.X_OK), f"{name} is not executable")
        expect(program.read_bytes()[:4] == b"\x7fELF", f"{name} is not a program")

    # The installed command runs from its place and knows the release.
    cli = tmp / "usr/bin/dorvexa-cli"
    expect(run(cli, "--version") == f"dorvexa-cli {version}\n",
           f"dorvexa-cli --version says {run(cli, '--version')!r}")
    encoded = subprocess.run([cli, "encode"], input="Ahoj\n".encode(), capture_output=True)
    expect(encoded.returncode == 0 and encoded.stdout == b".-/..../---/.---/\n",
           f"installed dorvexa-cli encodes Ahoj as {encoded.stdout!r} ({encoded.returncode})")
    # sound and listen run in the helper installed for them.
    with tempfile.TemporaryDirectory() as sounds:
        wav = pathlib.Path(sounds) / "e.wav"
        sounded = subprocess.run([cli, "sound", "--morse", "-o", wav], input=b"./",
                                 capture_output=True)
        expect(sounded.returncode == 0 and wav.is_file() and wav.stat().st_size > 44,
               f"installed dorvexa-cli sound: {sounded.returncode}, {sounded.stderr!r}")
    page = gzip.decompress((tmp / "usr/share/man/man1/dorvexa-cli.1.gz").read_bytes()).decode()
    expect(f'"dorvexa-cli {version}"' in page, "the manual page does not carry the release")

    entry = desktop_keys(tmp / f"usr/share/applications/{app_id}.desktop")
    expect(entry.get("Icon") == app_id, f"menu entry names icon {entry.get('Icon')!r}")
    expect(entry.get("Exec", "").split()[0] == "dorvexa",
           f"menu entry starts {entry.get('Exec')!r}")

    metainfo = (tmp / f"usr/share/metainfo/{app_id}.metainfo.xml").read_text(encoding="utf-8")
    expect(f"<id>{app_id}</id>" in metainfo, "metainfo carries another id")
    expect(f'<launchable type="desktop-id">{app_id}.desktop</launchable>' in metainfo,
           "metainfo does not launch the menu entry")
    releases = re.findall(r'<release version="([^"]*)"', metainfo)
    expect(releases == [version], f"metainfo releases {releases}, expected [{version!r}]")

    # The menu icon must be the window icon, pixel for pixel: decoded here by
    # another library than the one that converted it.
    with Image.open(tmp / f"usr/share/icons/hicolor/32x32/apps/{app_id}.png") as png:
        expect(png.format == "PNG" and png.size == (32, 32),
               f"menu icon is {png.format} {png.size}, expected PNG (32, 32)")
        with Image.open(APP_ICON) as ico:
            ico.size = (32, 32)
            source = ico.convert("RGBA")
        converted = png.convert("RGBA")
        differing = [(x, y) for y in range(32) for x in range(32)
                     if converted.getpixel((x, y)) != source.getpixel((x, y))]
        expect(not differing, f"menu icon differs from AppIcon.ico at {differing[:8]}")


def check_desktop_entry(build_dir, version, tmp):
    files = install(build_dir, tmp)
    path = tmp / f"usr/share/applications/{app_id_of(files)}.desktop"
    run("desktop-file-validate", path)
    entry = desktop_keys(path)
    for key in ("Name", "Name[cs]", "Comment", "Comment[cs]"):
        expect(entry.get(key), f"menu entry lacks {key}")
    # Czech text must survive as UTF-8, not as escapes or replacement marks.
    expect(re.search("[áčďéěíňóřšťúůýž]", entry["Comment[cs]"]),
           f"Czech comment has no Czech letters: {entry['Comment[cs]']!r}")


def check_metainfo(build_dir, version, tmp):
    files = install(build_dir, tmp)
    app_id = app_id_of(files)
    run("appstreamcli", "validate", "--no-net", tmp / f"usr/share/metainfo/{app_id}.metainfo.xml")
    # The whole tree: the metainfo, the menu entry it launches and the icon together.
    run("appstreamcli", "validate-tree", "--no-net", tmp / "usr")


def check_deb(build_dir, version, tmp):
    run("cpack", "-G", "DEB", "--config", pathlib.Path(build_dir) / "CPackConfig.cmake",
        "-B", tmp / "out", cwd=tmp)
    debs = list((tmp / "out").glob("*.deb"))
    expect(len(debs) == 1, f"expected one package, found {debs}")
    deb = debs[0]

    def field(name):
        return run("dpkg-deb", "-f", deb, name).strip()

    expect(field("Package") == "dorvexa", f"package name {field('Package')!r}")
    expect(field("Version") == version, f"package version {field('Version')!r}, expected {version!r}")
    architecture = run("dpkg", "--print-architecture").strip()
    expect(field("Architecture") == architecture, f"architecture {field('Architecture')!r}")
    expect(field("Maintainer"), "package has no maintainer")
    depends = {re.split(r"[\s(]", d.strip())[0] for d in field("Depends").split(",")}
    for needed in ("libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6multimedia6",
                   "fonts-liberation2", "qt6-translations-l10n"):
        expect(needed in depends, f"Depends lacks {needed}: {field('Depends')}")

    listing = {}
    for line in run("dpkg-deb", "-c", deb).splitlines():
        mode, owner, _size, _date, _time, name = line.split(None, 5)
        if not mode.startswith("d"):
            listing[name.removeprefix("./")] = (mode, owner)
    app_id = app_id_of(listing)
    expect(set(listing) == expected_files(app_id),
           f"package files differ from the expected ones:\n  got {sorted(listing)}")
    for name, (mode, owner) in listing.items():
        expect(owner == "root/root", f"{name} belongs to {owner}")
        wanted = "-rwxr-xr-x" if name in PROGRAMS else "-rw-r--r--"
        expect(mode == wanted, f"{name} has mode {mode}, expected {wanted}")


CHECKS = {
    "install": check_install,
    "desktop_entry": check_desktop_entry,
    "metainfo": check_metainfo,
    "deb": check_deb,
}

# The programs each check runs besides the build's own.
TOOLS = {
    "install": ("cmake",),
    "desktop_entry": ("cmake", "desktop-file-validate"),
    "metainfo": ("cmake", "appstreamcli"),
    "deb": ("cpack", "dpkg-deb", "dpkg"),
}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in CHECKS:
        sys.exit(f"usage: {sys.argv[0]} {{{','.join(CHECKS)}}} <build dir> <version>")
    check, build_dir, version = sys.argv[1:]
    missing = [tool for tool in TOOLS[check] if shutil.which(tool) is None]
    if missing:
        skip(f"missing {', '.join(missing)} (see scripts/setup.sh)")
    with tempfile.TemporaryDirectory(prefix=f"dorvexa-{check}-") as tmp:
        try:
            CHECKS[check](build_dir, version, pathlib.Path(tmp))
        except CheckFailed as failure:
            sys.exit(f"package.{check}: {failure}")
    print(f"package.{check}: ok")


if __name__ == "__main__":
    main()
