#pragma once
// Wires the gallery wall to the home page's "美图" button and registers the scene
// "BeautyDiagramViewController" of storyboard "Main" (the gallery list, which no screen opens).
// Called once at start-up; safe to repeat.

void registerGalleryScreens();
