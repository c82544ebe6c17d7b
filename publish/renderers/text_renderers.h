#pragma once
// Plugs the renderers of formatted text and pictures into the code
// interpreter's registry: FNT, the four paragraph codes, BMP, 256, BSP and
// WEB (raw HTML).
// The composition root calls it once; calling it again changes nothing.
void RegisterTextAndPictureRenderers();
