#pragma once
// Wires the news list to the home page's "旅游资讯" button and the news article to the content
// routing ("1"), and registers their layouts. Called once at start-up; safe to repeat.

void registerNewsScreens();
