/*
 * Hands the camera's transform to the place callback in each late frame.
 */
#include "app/camera_director.h"

#include "engine/core/entity.h"

void CameraDirector::onLateFrame() {
    if (camera && place) place(camera->transform(), frame_);
    // Advances even while camera or place is unset.
    ++frame_;
}
