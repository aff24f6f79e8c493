"""Pieces of the skin-art generator: canvas, palette, pixel font, file writers and the pictures."""
