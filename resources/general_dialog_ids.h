// Control ids of the settings dialog, shared by its template and its class.
#pragma once

namespace general_dialog {

constexpr int kResourceId = 32607;
constexpr int kSystemFolder = 101;
constexpr int kSerialLink = 102;     // check box "RS232C の通信を使う。"
constexpr int kWorkFolders = 103;
constexpr int kPort = 104;
constexpr int kDisplayRate = 105;
constexpr int kPrintOriginX = 106;
constexpr int kPrintOriginY = 107;
constexpr int kReceiptScroll = 108;
constexpr int kEditor = 109;
constexpr int kReceiptScrollX = 110;

}  // namespace general_dialog
