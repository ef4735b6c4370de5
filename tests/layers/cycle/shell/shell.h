/*
 * Declares shell(), which takes nothing and returns a sum as int.
 */
#pragma once
int shell();
