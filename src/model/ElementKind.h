#pragma once

// The four kinds of session element: presets, patterns, rhythms and chord sequences.
enum class TElementKind { Preset, Pattern, Rhythm, ChordSeq };
