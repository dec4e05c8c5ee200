"""The chart written in plain Python, making the same library calls (property operations only)."""


class PlotControl:
    def __init__(self, properties):
        self.properties = properties

    def get_property(self, property_name):
        if "/" in property_name:
            keys = property_name.split("/")
            value = self.properties[keys[0]]
            for key in keys[1:-1]:
                value = value[key]
            return value[keys[-1]]
        if property_name == "value":
            return self.value.get()
        if property_name == "data":
            return self.properties["data"]["datasets"]
        if property_name == "labels":
            return self.properties["data"]["labels"]
        if property_name in ("backgroundColor", "borderColor", "borderWidth", "hoverBackgroundColor",
                             "hoverBorderColor", "hoverBorderWidth"):
            return self.properties["data"]["datasets"][property_name]
        return self.properties[property_name]
