#pragma once
#include <filesystem>
#include <string>
#include <string_view>

/// The addresses the main menu opens: the game's store page ("rate us"), the maker's developer
/// page ("more games") and the advertisement button's address. Each is a web (http, https) or
/// store-page (market, itms-apps) address; read from a JSON settings file.
struct MenuLinks {
    std::string storePage = "market://details?id=com.antlerridge.hunt";
    std::string developerPage = "https://antler-ridge.example/developer";
    std::string advertisement = "https://antler-ridge.example/featured";

    /// The links in the file over the defaults. A missing or unreadable file or bad JSON logs an
    /// error naming the file; a field that is not a string, or an address of another scheme,
    /// logs an error naming the file and the field and keeps the default there.
    static MenuLinks load(const std::filesystem::path& file);
    /// As load, from text; fileName only names the source in errors.
    static MenuLinks parse(std::string_view text, const std::string& fileName);
};
