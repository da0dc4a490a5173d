#pragma once

class QString;

namespace jvane {

class frmInitial;
class frmJVaneLux;
class ImageList;

// The model's look on the splash: its picture and product caption, and the version.
void BrandSplash(frmInitial &splash, const ImageList &images, int model, const QString &versionText);

// The model's look on the main window: caption, pictures, product names, versions, and the
// standard frames the model has no modules for.
void BrandMainForm(frmJVaneLux &window, const ImageList &images, int model);

} // namespace jvane
