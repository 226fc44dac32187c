#pragma once

// Images, shadow maps, lights, materials, textures, backgrounds and fog.

#include <zorvi/shading/background.h>
#include <zorvi/shading/cube_map.h>
#include <zorvi/shading/extended_material.h>
#include <zorvi/shading/fog.h>
#include <zorvi/shading/illustration_material.h>
#include <zorvi/shading/image.h>
#include <zorvi/shading/image_texture.h>
#include <zorvi/shading/light.h>
#include <zorvi/shading/material.h>
#include <zorvi/shading/photometric_light.h>
#include <zorvi/shading/procedural_texture.h>
#include <zorvi/shading/shadow_map.h>
#include <zorvi/shading/texture.h>
