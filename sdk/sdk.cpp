// Service stand-ins library anchor.
