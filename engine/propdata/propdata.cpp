// Physical-property data of the engine: the forty-component databank and the
// water and steam formulation.
