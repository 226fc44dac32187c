#pragma once

#include <zorvi/render/action.h>

// The standard routine of a device's native pixel kind writes no pixels: it brings a block that does not match the
// device's options into the device's form, or cuts it row by row against the complex clip, and calls the image
// action of that kind again. Same arguments as the DCI action of their kind.
ZORVI_API zorvi::actions::RGB32_Rows<ZK_DCI_Point> ZR_Adapt_DCI_RGB32_Image;
ZORVI_API zorvi::actions::Index8_Rows<ZK_DCI_Point> ZR_Adapt_DCI_Index8_Image;
ZORVI_API zorvi::actions::Gray8_Rows<ZK_DCI_Point> ZR_Adapt_DCI_Gray8_Image;
ZORVI_API zorvi::actions::Bitonal_Rows<ZK_DCI_Point> ZR_Adapt_DCI_Bitonal_Image;

// The conversions between pixel kinds, which end in the image action of the target kind. Same arguments as the DCI
// action of their source kind. The cut-out forms skip pixels of alpha 0.
ZORVI_API zorvi::actions::RGB32_Rows<ZK_DCI_Point> ZR_Convert_RGB32_To_Index8;
ZORVI_API zorvi::actions::RGB32_Rows<ZK_DCI_Point> ZR_Convert_RGB32_To_Index8_Cutout;
ZORVI_API zorvi::actions::RGB32_Rows<ZK_DCI_Point> ZR_Convert_RGB32_To_Gray8;
ZORVI_API zorvi::actions::RGB32_Rows<ZK_DCI_Point> ZR_Convert_RGB32_To_Gray8_Cutout;
ZORVI_API zorvi::actions::RGB32_Rows<ZK_DCI_Point> ZR_Convert_RGB32_To_CMYK32;
ZORVI_API zorvi::actions::RGB32_Rows<ZK_DCI_Point> ZR_Convert_RGB32_To_CMYK32_Cutout;
ZORVI_API zorvi::actions::RGB32_Rows<ZK_DCI_Point> ZR_Convert_RGB32_To_Bitonal;
ZORVI_API zorvi::actions::Index8_Rows<ZK_DCI_Point> ZR_Convert_Index8_To_RGB32;
ZORVI_API zorvi::actions::Index8_Rows<ZK_DCI_Point> ZR_Convert_Index8_To_Gray8;
ZORVI_API zorvi::actions::Index8_Rows<ZK_DCI_Point> ZR_Convert_Index8_To_Bitonal;
ZORVI_API zorvi::actions::Index8_Rows<ZK_DCI_Point> ZR_Convert_Index8_To_CMYK32;
ZORVI_API zorvi::actions::Gray8_Rows<ZK_DCI_Point> ZR_Convert_Gray8_To_Index8;
ZORVI_API zorvi::actions::Gray8_Rows<ZK_DCI_Point> ZR_Convert_Gray8_To_RGB32;
ZORVI_API zorvi::actions::Gray8_Rows<ZK_DCI_Point> ZR_Convert_Gray8_To_Bitonal;
ZORVI_API zorvi::actions::Gray8_Rows<ZK_DCI_Point> ZR_Convert_Gray8_To_CMYK32;
ZORVI_API zorvi::actions::Bitonal_Rows<ZK_DCI_Point> ZR_Convert_Bitonal_To_Index8;
ZORVI_API zorvi::actions::Bitonal_Rows<ZK_DCI_Point> ZR_Convert_Bitonal_To_RGB32;
ZORVI_API zorvi::actions::Bitonal_Rows<ZK_DCI_Point> ZR_Convert_Bitonal_To_Gray8;
ZORVI_API zorvi::actions::Bitonal_Rows<ZK_DCI_Point> ZR_Convert_Bitonal_To_CMYK32;
