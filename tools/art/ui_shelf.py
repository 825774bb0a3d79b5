"""Interface sprites (drawn in the following steps)."""


def entries():
    return []
