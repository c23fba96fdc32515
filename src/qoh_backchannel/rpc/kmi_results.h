#pragma once
// The client library's result codes the RPC path reacts to.

inline constexpr int kKmiSuccess = 0;
inline constexpr int kKmiLostSession = 4;    // unknown session
inline constexpr int kKmiAlreadyInitialised = 6;
inline constexpr int kKmiNoProtocol = 7;     // no protocol and endpoint answered
inline constexpr int kKmiUnknownDevice = 10;
inline constexpr int kKmiUnreachable = 11;   // the controller could not be reached during the call
inline constexpr int kKmiNoDevice = 15;
inline constexpr int kKmiNotListening = 23;  // the forced TCP/IP endpoint does not listen
inline constexpr int kKmiBadAddress = 24;
inline constexpr int kKmiBusy = 25;
inline constexpr int kKmiPartial = 26;       // some attribute carries a status of its own

inline bool KmiSucceeded(int result) { return result == kKmiSuccess || result == kKmiPartial; }
