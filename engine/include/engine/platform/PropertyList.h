// XML property lists read into and written from the engine's boxed containers.
#pragma once

#include <string>

namespace engine {

class Object;
class Dictionary;

// Elements map to boxes: dict → Dictionary (file order kept), array → Array, string → String,
// integer → Integer (a value outside int's range becomes a Double), real → Double,
// true/false → Boolean; data and date keep their text as a String.
// Reading never touches the network, loads no DTD and expands no entity: a reference to one
// reads as nothing.
class PropertyList {
public:
    // The root value, autoreleased; null with one log line when the bytes are not a property
    // list. `name` only labels the log line.
    static Object* read(const std::string& bytes, const std::string& name = "");
    // Reads the file through FileUtils' search order.
    static Object* readFile(const std::string& name);
    // As above, for lists whose root must be a dictionary.
    static Dictionary* readDictionary(const std::string& bytes, const std::string& name = "");
    static Dictionary* readDictionaryFile(const std::string& name);
    // A finite number given as an integer, a real or numeric text; false for anything else.
    static bool numberOf(const Object* value, double& out);

    // Serialises `root`; false with one log line when it holds a value a property list cannot
    // carry (another object kind, text that is not valid XML, a non-finite real).
    static bool write(const Object* root, std::string& out);
    // Writes to a path through a temporary file renamed into place, so a failed write leaves
    // the old file whole.
    static bool writeFile(const Object* root, const std::string& path);
};

}  // namespace engine
