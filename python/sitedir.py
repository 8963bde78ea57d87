"""Prints where a module goes below an installation prefix so that this
python3 finds it there: lib/pythonX.Y/dist-packages for a Debian python3
(which looks there below /usr and /usr/local), else the purelib folder of
the prefix scheme (lib/pythonX.Y/site-packages)."""
import os
import sys
import sysconfig

version = "python%d.%d" % sys.version_info[:2]
if os.path.join(sys.prefix, "lib", version, "dist-packages") in sys.path:
    print("lib/%s/dist-packages" % version)
else:
    base = os.path.abspath(os.sep + "prefix")
    purelib = sysconfig.get_path("purelib", "posix_prefix", {"base": base, "platbase": base})
    print(os.path.relpath(purelib, base).replace(os.sep, "/"))
