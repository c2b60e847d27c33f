// Only here to build the shared precompiled header.
