# The content generator of Quibo ABC: every picture, voice, sound and table the game ships, made from
# tools/content/letters.json and the drawings in this package.
