// Anchors the library until its parts add their sources.
