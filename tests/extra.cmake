# Tests that are not GoogleTest binaries.

# The .tflite exporter: PyTorch -> .tflite -> real TensorFlow Lite agrees with PyTorch.
add_test(NAME tflite_writer COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/tflite/test_writer.py)
set_tests_properties(tflite_writer PROPERTIES TIMEOUT 300)
