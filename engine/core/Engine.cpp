// Engine library anchor.
