#pragma once
// The keys the game and its tools ask about. Escape is also the device's back key.

namespace engine {

enum class KeyCode {
  None,
  Escape,
  Back = Escape,
  Space,
  Return,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
};

// The key an SDL keycode stands for, None for keys the game does not know.
KeyCode KeyCodeFromSdl(int sdlKeycode);

}  // namespace engine
