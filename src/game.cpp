// Game library anchor.
