// Reading back what reached the stand-in mail client, and the drafts
// tmail.exe writes, for the tests of tmail.exe and of the e-mail command.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The arguments of each start of mail_client_recorder, in order of starts.
inline std::vector<std::vector<std::string>> RecordedStarts(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::vector<std::string>> starts;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, 6, "start\n") == 0) {
      starts.emplace_back();
      at += 6;
      continue;
    }
    const size_t colon = text.find(':', at);
    const size_t length = std::stoul(text.substr(at, colon - at));
    if (!starts.empty())
      starts.back().push_back(text.substr(colon + 1, length));
    at = colon + 1 + length + 1;
  }
  return starts;
}

inline int HexValue(char c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

inline std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// A mailto: URI's recipient (key "to") and its header fields, decoded.
inline std::map<std::string, std::string> MailtoFields(const std::string& uri) {
  std::map<std::string, std::string> fields;
  const size_t query = uri.find('?');
  fields["to"] =
      PercentDecoded(uri.substr(7, query == std::string::npos ? std::string::npos : query - 7));
  if (query == std::string::npos)
    return fields;
  std::istringstream pairs(uri.substr(query + 1));
  std::string pair;
  while (std::getline(pairs, pair, '&')) {
    const size_t equals = pair.find('=');
    fields[pair.substr(0, equals)] = PercentDecoded(pair.substr(equals + 1));
  }
  return fields;
}

// Quoted-printable as RFC 2045 reads it: "=XX" is a byte, "=" CR LF a soft
// break, anything else (CR LF line breaks included) stands for itself.
inline std::string QuotedPrintableDecoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      decoded += text[i];
    } else if (text.compare(i, 3, "=\r\n") == 0) {
      i += 2;
    } else {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    }
  }
  return decoded;
}

struct Draft {
  std::map<std::string, std::string> headers;
  std::vector<std::string> headerOrder;
  std::string body; // decoded
  std::string raw;
};

inline Draft ReadDraft(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  Draft draft;
  draft.raw.assign(std::istreambuf_iterator<char>(in), {});
  const size_t end = draft.raw.find("\r\n\r\n");
  std::istringstream lines(draft.raw.substr(0, end + 2));
  std::string line;
  while (std::getline(lines, line)) {
    const std::string name = line.substr(0, line.find(':'));
    draft.headerOrder.push_back(name);
    draft.headers[name] = line.substr(name.size() + 2, line.size() - name.size() - 3);
  }
  if (end != std::string::npos)
    draft.body = QuotedPrintableDecoded(draft.raw.substr(end + 4));
  return draft;
}

// The files in a folder with the given extension, by name.
inline std::vector<std::filesystem::path> FilesEndingIn(const std::filesystem::path& folder,
                                                        const std::string& extension) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(folder))
    return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == extension)
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The drafts in a folder (receipt-*.eml), by name.
inline std::vector<std::filesystem::path> Drafts(const std::filesystem::path& folder) {
  return FilesEndingIn(folder, ".eml");
}

// The receipts kept in a folder because they were too long for a mailto: URI.
inline std::vector<std::filesystem::path> KeptReceipts(const std::filesystem::path& folder) {
  return FilesEndingIn(folder, ".txt");
}
