// The record windows' widgets join this library as they are written.
