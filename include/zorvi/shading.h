#pragma once

// Images, shadow maps, lights, materials, textures, backgrounds and fog.

#include <zorvi/shading/extended_material.h>
#include <zorvi/shading/illustration_material.h>
#include <zorvi/shading/image.h>
#include <zorvi/shading/light.h>
#include <zorvi/shading/material.h>
#include <zorvi/shading/texture.h>
