#pragma once
// The commands that bring bookmark text files in and write the chosen rows out.
namespace varnelo {

class MainWindow;
struct BookmarkFields;
class ResultSet;

// One bookmark row of a list as the fields of a text line.
BookmarkFields FieldsFromRow(const ResultSet& row);

class TextExchangeCommands {
public:
    explicit TextExchangeCommands(MainWindow& window) : w_(window) {}

    // Reads a chosen text file into new rows of the current user, into the categories the
    // lines name or, with the flag, into the current category and subcategory.
    void importTextFile(bool toCurrentSubcategory);
    void importText();
    void importTextHere();
    void exportSelected();

private:
    MainWindow& w_;
};

}  // namespace varnelo
