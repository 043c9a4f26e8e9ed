// Minimal stand-in until the skills are built.
#include "skills/Skill.h"
