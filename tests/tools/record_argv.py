#!/usr/bin/env python3
# Stands in for an outside program: writes the arguments after the record file's name to that
# file as JSON, so a test sees exactly the argument vector it was started with.
import json
import os
import sys

target = sys.argv[1]
with open(target + ".part", "w", encoding="utf-8") as out:
    json.dump(sys.argv[2:], out)
os.replace(target + ".part", target)
