#pragma once
// The commands that bring bookmark text files in and write the chosen rows out.
namespace varnelo {

class CommandContext;
struct BookmarkFields;
class ResultSet;

// One bookmark row of a list as the fields of a text line.
BookmarkFields FieldsFromRow(const ResultSet& row);

class TextExchangeCommands {
public:
    explicit TextExchangeCommands(const CommandContext& context) : c_(context) {}

    // Reads a chosen text file into new rows of the current user, into the categories the
    // lines name or, with the flag, into the current category and subcategory.
    void importTextFile(bool toCurrentSubcategory);
    void importText();
    void importTextHere();
    void exportSelected();

private:
    const CommandContext& c_;
};

}  // namespace varnelo
